#pragma once

#include <QThread>

struct ZIP_EXTRACTION;
struct ZIP_STATISTICS_EX;

// The worker of an extraction job: extracts every task, stores the result.
class qunzipThread : public QThread
{
public:
    qunzipThread(ZIP_EXTRACTION* extraction, ZIP_STATISTICS_EX* job);
    ~qunzipThread() override;

protected:
    void run() override;

private:
    ZIP_EXTRACTION* m_extraction; // owned until run frees it
    ZIP_STATISTICS_EX* m_job;
};
