#pragma once
// frmGEInput: binary parameters of the activity model, of the gE model inside
// a gE mixing rule, or the kij of the van der Waals mixing rule, one pair at
// a time. Every typed value goes into the workbench state at once.
#include <QDialog>
#include <array>
#include <utility>
#include <vector>

#include "workbench/services/appstate.h"

class QGroupBox;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

namespace wb {

class NumberBox;

class frmGEInput : public QDialog, public SessionBound {
    Q_OBJECT
public:
    bool ClosesOn(SessionChange change) override;
    enum class Layout {
        Kij,
        WilsonDimless,
        Wilson,
        NrtlDimless,
        Nrtl,
        RedlichKister,
        Uniquac,
        None
    };

    explicit frmGEInput(QWidget* parent = nullptr);

signals:
    // UNIQUAC cannot be computed: the model window falls back to the ideal
    // mixture.
    void IdealMixtureNeeded();

public:
    Layout CurrentLayout() const;
    int CurrentPair() const { return currentPair_; }
    int PairCount() const { return static_cast<int>(pairs_.size()); }

    // Esc acts as "OK".
    void reject() override { OK_GE_Click(); }

public slots:
    void vor_rueck_Click(int index);
    void opt_parEinheit_Click(int unit);
    void cmdSuchKIJ_Click();
    void OK_GE_Click();

private:
    // The pair heading, the parameter grid, the unit and volume frames and the
    // button row, each added to top; the opening steps on the shared state.
    void BuildHeading(QVBoxLayout* top);
    void BuildParameterGrid(QVBoxLayout* top);
    void BuildUnitFrames(QVBoxLayout* top);
    void BuildButtons(QVBoxLayout* top);
    void Form_Load();
    void SetupParameterFields();
    void ShowPairParameters(int i, int j);
    void par_Change(int n);
    void par_Enter(int n);
    void setHeadings(int i, int j);

    std::array<NumberBox*, 13> par_{};
    std::array<QLabel*, 13> P_{};
    std::array<QLabel*, 7> ra_{};  // 3..6
    QLabel* text5_ = nullptr;
    QLabel* text1_ = nullptr;
    QLabel* text3_ = nullptr;
    QLabel* text4_ = nullptr;
    QGroupBox* Ra1_ = nullptr;
    QGroupBox* fraParUnit_ = nullptr;
    std::array<QRadioButton*, 4> opt_parEinheit_{};
    QGroupBox* fraWILSON_VG_ = nullptr;
    std::array<QRadioButton*, 2> opt_VG_{};
    std::array<QPushButton*, 2> vor_rueck_{};
    QPushButton* cmdSuchKIJ_ = nullptr;
    std::vector<std::pair<int, int>> pairs_;
    int currentPair_ = 1;
    int dialogModel_ = 0;
    int boxCount_ = 0;
    QString unitSuffix_;
};

// frmKijInput: the kij of the vapour-phase models, k(ij) = a + b/T + c ln(T)
// + d (T - T(0)), one pair at a time.
class frmKijInput : public QDialog, public SessionBound {
    Q_OBJECT
public:
    bool ClosesOn(SessionChange change) override;
    explicit frmKijInput(QWidget* parent = nullptr);
    int CurrentPair() const { return currentPair_; }

public slots:
    void vor_rueck_Click(int index);
    void cmdSuchkij_2_Click();

private:
    void BuildPairFrame(QVBoxLayout* top);
    void BuildCoefficients(QVBoxLayout* top);
    void BuildKijButtons(QVBoxLayout* top);
    void FillFromSession();
    void ShowPairKij(int i, int j);
    void k_Change(int n);

    std::array<NumberBox*, 5> k_{};
    QGroupBox* Rahmen_ = nullptr;
    QLabel* text3_ = nullptr;
    QLabel* text4_ = nullptr;
    std::array<QPushButton*, 2> vor_rueck_{};
    QPushButton* cmdSuchkij_2_ = nullptr;
    std::vector<std::pair<int, int>> pairs_;
    int currentPair_ = 1;
};

}  // namespace wb
