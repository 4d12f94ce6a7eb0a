#pragma once
// A print scheduler of the test's own: cupsd started from a private configuration
// folder, listening only on a local socket inside it, never the system's scheduler.
// Clients in this process reach it through CUPS_SERVER. Its queues take jobs into a
// spool folder that keeps each job's document (d<job>-001), so a test reads back exactly
// what was printed. The scheduler is stopped by its process id.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quillary::test {

class PrintScheduler {
public:
    PrintScheduler();
    ~PrintScheduler();
    PrintScheduler(const PrintScheduler&) = delete;
    PrintScheduler& operator=(const PrintScheduler&) = delete;

    // Why the scheduler cannot run here (the packages are missing); empty when it can.
    static QString Missing();

    // Starts it and waits until it answers; false (with Error()) when it does not.
    bool Start();
    // Stops it by its process id and waits until it has gone.
    void Stop();
    bool Running() const;
    QString Error() const { return error_; }
    QString Socket() const;

    // A PDF queue (the PDF printer's driver) whose device discards the output.
    bool AddPdfQueue(const QString& name);
    bool Reject(const QString& name);   // takes no more jobs
    bool Pause(const QString& name);    // takes jobs and holds them
    bool Resume(const QString& name);
    bool Delete(const QString& name);

    // Waits until job id has completed; false when it ended otherwise or took too long.
    bool WaitForCompleted(int id, int timeoutMs = 60000);
    // The document of job id as the queue took it.
    QString SpoolFile(int id) const;

private:
    bool Admin(const QString& program, const QStringList& arguments);

    QTemporaryDir dir_;
    QProcess cupsd_;
    QString error_;
};

}  // namespace quillary::test
