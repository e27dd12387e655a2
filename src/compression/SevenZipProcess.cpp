#include "compression/SevenZipProcess.h"

#include "archive/ChildProcess.h"
#include "compression/SevenZipText.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <unistd.h>

SevenZipProcess::SevenZipProcess(QString program, QObject *parent)
    : QObject(parent), m_program(std::move(program))
{
}

SevenZipProcess::~SevenZipProcess()
{
    if (m_process) {
        QProcess *process = m_process;
        process->disconnect(this);
        process->kill();
        process->waitForFinished(2000);
        delete process;
    }
}

qint64 SevenZipProcess::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void SevenZipProcess::start(const SevenZipCommand &command)
{
    auto *process = new QProcess(this);
    m_process = process;
    process->setProgram(m_program);
    process->setArguments(command.arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);

    // Chunks are handed on only while this is still the tracked process.
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        const QByteArray chunk = process->readAllStandardOutput();
        if (process == m_process && !chunk.isEmpty())
            emit standardOutputChunk(chunk);
    });
    connect(process, &QProcess::readyReadStandardError, this, [this, process] {
        const QByteArray chunk = process->readAllStandardError();
        if (process == m_process && !chunk.isEmpty())
            emit standardErrorChunk(chunk);
    });
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus status) {
                handleEnd(process, status == QProcess::NormalExit ? exitCode : -1, false);
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            handleEnd(process, -1, true);
    });

    // Qt would turn bytes that are not UTF-8 into "?" on their way to the
    // program; names 7-Zip printed that way must reach it as they were.
    const bool rawBytes = std::any_of(command.arguments.cbegin(), command.arguments.cend(),
                                      &SevenZipText::hasRawBytes);
    std::function<void()> execRaw;
    if (rawBytes) {
        auto storage = std::make_shared<QList<QByteArray>>();
        storage->append(QFile::encodeName(m_program));
        for (const QString &argument : command.arguments)
            storage->append(SevenZipText::encode(argument));
        auto argv = std::make_shared<std::vector<char *>>();
        for (QByteArray &bytes : *storage)
            argv->push_back(bytes.data());
        argv->push_back(nullptr);
        // Runs in the child after its standard streams are connected; only
        // execv, which is safe there. Should it fail, Qt's own exec follows.
        execRaw = [storage, argv] { ::execv(argv->at(0), argv->data()); };
    }
    ChildProcess::endsWithParent(*process, std::move(execRaw));
    process->start(QIODevice::ReadWrite);
    if (process->state() != QProcess::NotRunning || process->error() != QProcess::FailedToStart) {
        if (!command.standardInput.isEmpty())
            process->write(command.standardInput);
        // Closed at once, so a program that asks for a password it was not
        // given reads an end of input instead of waiting forever.
        process->closeWriteChannel();
    }
}

void SevenZipProcess::handleEnd(QProcess *process, int exitCode, bool startFailed)
{
    if (process->property("vexnaEnded").toBool())
        return;
    process->setProperty("vexnaEnded", true);
    const bool wasTracked = process == m_process || process->property("vexnaStopped").toBool();
    if (process == m_process) {
        // Whatever is still buffered belongs to this run.
        const QByteArray out = process->readAllStandardOutput();
        if (!out.isEmpty())
            emit standardOutputChunk(out);
        const QByteArray err = process->readAllStandardError();
        if (!err.isEmpty())
            emit standardErrorChunk(err);
        m_process = nullptr;
    }
    process->deleteLater();
    if (wasTracked) {
        // A start failure is reported from inside start(); queue the end so
        // the caller has returned before it hears of it.
        if (startFailed)
            QTimer::singleShot(0, this, [this, exitCode] { emit finished(exitCode, true); });
        else
            emit finished(exitCode, false);
    }
}

void SevenZipProcess::stop()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    process->setProperty("vexnaStopped", true);
    m_process = nullptr;
    process->terminate();
    // A program that ignores the request is killed, so its end still comes.
    QTimer::singleShot(3000, process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}
