#include "platform/process/externalprogram.h"

#include <fcntl.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdio>

namespace platform {

std::string ProgramFile(const std::string& programDir, const std::string& name) {
    const QDir dir(QString::fromStdString(programDir));
    const QString wanted = QString::fromStdString(name);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
        if (f.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return f.absoluteFilePath().toStdString();
    }
    return {};
}

namespace {

// The program's output into the result, and on to this program's own.
void keepOutput(QProcess& proc, RunResult& result) {
    const QByteArray out = proc.readAllStandardOutput();
    const QByteArray err = proc.readAllStandardError();
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    std::fwrite(err.constData(), 1, static_cast<std::size_t>(err.size()), stderr);
    std::fflush(stdout);
    result.output = out.toStdString() + err.toStdString();
}

}  // namespace

RunResult RunAndWait(const std::string& program, const std::string& workDir, int limitMs,
                     int passedOn) {
    RunResult result;
    const QFileInfo exe(QString::fromStdString(program));
    if (!exe.isAbsolute() || !exe.isFile() || !exe.isExecutable()) return result;
    QProcess proc;
    proc.setProgram(exe.absoluteFilePath());
    proc.setArguments({});
    proc.setWorkingDirectory(QString::fromStdString(workDir));
    proc.setProcessChannelMode(QProcess::SeparateChannels);
    // No input: a program that waits for Enter after a message when its
    // input is a terminal goes on, as its message is kept, not shown.
    proc.setInputChannelMode(QProcess::ManagedInputChannel);
    // In the started program only: open past its start (async-signal-safe).
    if (passedOn >= 0) proc.setChildProcessModifier([passedOn] { ::fcntl(passedOn, F_SETFD, 0); });
    proc.start();
    if (!proc.waitForStarted(10000)) return result;
    proc.closeWriteChannel();

    bool finished = false;
    if (QCoreApplication::instance()) {
        // Keep painting; the user's input waits until the program has ended.
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (limitMs >= 0) limit.start(limitMs);
        if (proc.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
        finished = proc.state() == QProcess::NotRunning;
    } else {
        finished = proc.waitForFinished(limitMs < 0 ? -1 : limitMs);
    }
    if (!finished) {
        // A late result must not turn up during the next run.
        proc.kill();
        proc.waitForFinished(-1);
        result.status = RunStatus::TimedOut;
        keepOutput(proc, result);
        return result;
    }
    result.status = RunStatus::Finished;
    result.crashed = proc.exitStatus() != QProcess::NormalExit;
    result.exitCode = result.crashed ? -1 : proc.exitCode();
    keepOutput(proc, result);
    return result;
}

}  // namespace platform
