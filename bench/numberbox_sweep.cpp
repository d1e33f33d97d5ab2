// Typed numbers in a box for a float field (the McCabe-Thiele reflux ratio,
// the model parameters): every number a float holds is taken as typed, every
// larger one is refused whole with the reason and leaves the kept value.
// Mantissas x exponents -45..45 x signs x exponent forms. Prints the counts.
#include <QApplication>
#include <QTest>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "workbench/widgets/widgetkit.h"
#include "common/numericlocale.h"
#include "../tools/usage.h"

int main(int argc, char** argv) {
    tools::NoArguments(argc, argv, "usage: numberbox_sweep (no arguments; prints its counts)\n");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    common::ResetNumericLocale();
    wb::NumberBox box;
    box.SetMaxMagnitude(FLT_MAX);
    box.show();
    QString refusal;  // the message of the last refusal, as the box announces it
    QObject::connect(&box, &wb::NumberBox::pasteRefused,
                     [&refusal](const QString& message) { refusal = message; });
    const char* mantissas[] = {"1", "3.4", "3.40282", "3.4029", "9.99", "0.5", "12", "-1", "-3.5"};
    const char* forms[] = {"E", "e", "E+", "e-", "E-"};
    long typed = 0, taken = 0, refused = 0, wrong = 0;
    for (const char* m : mantissas)
        for (const char* f : forms)
            for (int e = 0; e <= 45; ++e) {
                const std::string text = std::string(m) + f + std::to_string(e);
                const double v = std::strtod(text.c_str(), nullptr);
                const bool fits = std::isfinite(v) && std::fabs(v) <= FLT_MAX;
                box.setText(QStringLiteral("7"));
                refusal.clear();
                QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(&box, QString::fromStdString(text));
                ++typed;
                const bool asTyped = box.text() == QString::fromStdString(text);
                const bool kept = box.text() == QStringLiteral("7") &&
                                  refusal.contains(QStringLiteral("zu groß"));
                (asTyped ? taken : refused) += asTyped || kept ? 1 : 0;
                if (fits ? !(asTyped && box.Value() == v) : !kept) {
                    ++wrong;
                    std::printf("wrong: %s -> \"%s\"\n", text.c_str(),
                                box.text().toStdString().c_str());
                }
            }
    std::printf("typed %ld: taken %ld, refused whole %ld, wrong %ld\n", typed, taken, refused,
                wrong);
    return wrong == 0 ? 0 : 1;
}
