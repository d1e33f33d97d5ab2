#pragma once
// frmVModell ("Berechnungsmodelle"): the vapour-pressure equation of every
// component, the model concept (activity or fugacity coefficients) and the
// models of the concept; "Modelle OK" commits the choice, "Abbrechen" brings
// back every model setting the window and its dialogs changed.
#include <QWidget>
#include <array>
#include <vector>

#include "common/mixturesize.h"
#include "thermo/arrays.h"
#include "thermo/fixedtext.h"
#include "workbench/services/appstate.h"

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace wb {

class ClickLabel;

class frmVModell : public QWidget, public SessionBound {
    Q_OBJECT
public:
    bool ClosesOn(SessionChange change) override;
    explicit frmVModell(QWidget* parent = nullptr);

    // The binary-parameter dialog refused UNIQUAC: the ideal mixture is chosen.
    void SelectIdealMixture();

public slots:
    void cmdOKModell_Click();
    void cmdEsc_Click();
    void GEParButton_Click();
    void cmdEOS_GEPar_Click();
    void kParButton_Click();
    void nam_Click(int i);

protected:
    bool event(QEvent* e) override;

private:
    struct Snapshot {
        std::vector<thermo::FixedText<3>> P0EquationCode;
        int GEModel = 0, VapourModel = 0, EosCode = 0, MixingRuleCode = 0, GeRuleModelCode = 0;
        int WilsonUnit = 0, NrtlUnit = 0, UniquacUnit = 0, RedlichKisterUnit = 0;
        short WilsonVolumeFixed = 0, PhiPhiConcept = 0;
        thermo::BinaryParamTable BinaryParams, BinaryParamsOther;
        std::vector<float> UniquacR, UniquacQ;
    };
    QGroupBox* BuildVapourPressureFrame();
    QTabWidget* BuildConceptTabs();
    QWidget* BuildActivityTab();
    QGroupBox* BuildGEModelFrame(QWidget* tab);
    QGroupBox* BuildVapourModelFrame(QWidget* tab);
    QWidget* BuildFugacityTab();
    QGroupBox* BuildEosFrame(QWidget* tab);
    QGroupBox* BuildMixingRuleFrame(QWidget* tab);
    QHBoxLayout* BuildButtonRow();

    void Form_Load(bool takeSnapshot);
    void TakeSnapshot();
    void FillVapourPressureLists();
    void FillVapourPressureList(int i);
    void FillEosLists();
    void FillGEModelList();
    void FillVapourModelList();
    // Makes the window (its frame in the work area) as large as its texts need.
    void FitFrame();
    void cmbP0_Click(int i);
    void GEKombi_Click();
    void DampfKombi_Click();
    void cmbCEOS_Click();
    void cmbMixRule_Click();
    void tabModellKonzept_Click();
    void ShowGEParameterUnit();
    void ShowRuleParameterUnit();
    void SetEosParameterCaption();
    void selectSilently(QComboBox* combo, int index);
    void openParameterDialog(const char* name, bool rebuild);

    QGroupBox* fraP0_ = nullptr;
    std::array<QLabel*, common::kMaxComponents + 1> nr_{};
    std::array<QComboBox*, common::kMaxComponents + 1> cmbP0_{};
    std::array<ClickLabel*, common::kMaxComponents + 1> nam_{};
    QTabWidget* tabModellKonzept_ = nullptr;
    QComboBox* GEKombi_ = nullptr;
    QComboBox* DampfKombi_ = nullptr;
    QComboBox* cmbCEOS_ = nullptr;
    QComboBox* cmbMixRule_ = nullptr;
    QComboBox* cmbMixRuleGE_ = nullptr;
    QPushButton* GEParButton_ = nullptr;
    QPushButton* kParButton_ = nullptr;
    QPushButton* cmdEOS_GEPar_ = nullptr;
    QLabel* lblParUnit_ = nullptr;
    QLabel* Label3_ = nullptr;
    Snapshot snapshot_;
    bool loading_ = false;
};

}  // namespace wb
