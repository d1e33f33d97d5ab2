#include "helpviewer.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/mdi/placement.h"

namespace helpviewer {

namespace {

class Viewer : public QWidget {
public:
    explicit Viewer(QWidget* owner) : QWidget(owner, Qt::Window) {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName("HelpViewer");
        setWindowTitle(QStringLiteral("Ostrel - Hilfe"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        browser = new QTextBrowser(this);
        browser->setObjectName("HelpBrowser");
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser);
        resize(560, 480);
        // On a small screen no larger than it: the page scrolls.
        platform::FitOnScreen(this);
    }
    QTextBrowser* browser = nullptr;
    int context = 0;
};

QPointer<Viewer> g_viewer;

QString missingPage(int context, const QString& path) {
    return QStringLiteral(
               "<html><body><h3>Hilfeseite nicht vorhanden</h3>"
               "<p>Zum Hilfethema Nr. %1 gibt es keine Hilfeseite.</p>"
               "<p>Erwartet wurde die Datei <tt>%2</tt>.</p>"
               "<p>Die Hilfeseiten liegen im Ordner <tt>help</tt> des Programmordners.</p>"
               "</body></html>")
        .arg(context)
        .arg(path.toHtmlEscaped());
}

}  // namespace

QString TopicPath(const QString& folder, int context) {
    return QDir(folder).filePath(QString::number(context) + QStringLiteral(".htm"));
}

void ShowTopic(QWidget* owner, const QString& folder, int context) {
    if (g_viewer && owner && g_viewer->parentWidget() != owner->window()) {
        g_viewer->close();
        g_viewer = nullptr;
    }
    if (!g_viewer) g_viewer = new Viewer(owner ? owner->window() : nullptr);
    Viewer* v = g_viewer;
    v->context = context;
    const QString path = TopicPath(folder, context);
    v->browser->setSearchPaths({folder});
    if (QFileInfo(path).isFile()) {
        v->browser->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    } else {
        v->browser->setSource(QUrl());
        v->browser->setHtml(missingPage(context, path));
    }
    if (v->isVisible()) {
        v->raise();
        v->activateWindow();
    } else {
        v->show();
    }
}

void CloseAll() {
    if (g_viewer) g_viewer->close();
    g_viewer = nullptr;
}

int OpenViewers() { return g_viewer && g_viewer->isVisible() ? 1 : 0; }

int ShownContext() { return g_viewer ? g_viewer->context : 0; }

QString ShownText() { return g_viewer ? g_viewer->browser->toPlainText() : QString(); }

}  // namespace helpviewer
