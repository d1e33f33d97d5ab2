#pragma once
// frmTip: the tip of the day from the tips file in the program folder, and
// the setting whether it shows at start-up.
#include <QString>
#include <QWidget>
#include <random>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace wb {

// The one setting of the workbench (QSettings of the application).
inline constexpr const char* kTipsSettingKey = "Options/Show Tips at Startup";
inline constexpr const char* kTipsFileName = "OSTRELTIPS.TXT";

class frmTip : public QWidget {
    Q_OBJECT
    friend struct TestProbe;

public:
    explicit frmTip(QWidget* parent = nullptr);

    // Reads the setting and shows a random tip; false when the tips are
    // switched off and the window was not asked for from the Help menu.
    bool Form_Load(bool TipsFromMenu);

    // Appends every line of sFile to the tips and shows the next one; false
    // when there is no such file.
    bool LoadTips(const QString& sFile);
    void ShowNextTip();
    void DisplayCurrentTip();

    int TipCount() const { return static_cast<int>(tips_.size()); }

private slots:
    void cmdTipsZeigen_Click();
    void cmdNextTip_Click();
    void cmdOK_Click();
    void chkLoadTipsAtStartup_Click(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildTipArea();
    void BuildCheckRow();
    void BuildButtons();
    void BuildLayout();

    std::vector<QString> tips_;
    int current_ = 0;
    QString tipsFile_;
    std::mt19937 random_;

    QWidget* picture_ = nullptr;
    QLabel* lblTipdesTages_ = nullptr;
    QLabel* lblTipText_ = nullptr;
    QPushButton* cmdTipsZeigen_ = nullptr;
    QPushButton* cmdNextTip_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QCheckBox* chkLoadTipsAtStartup_ = nullptr;
    QLabel* chkCaption_ = nullptr;
};

}  // namespace wb
