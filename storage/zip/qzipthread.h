#pragma once

#include <QThread>

struct ZIP_PACKING;
struct ZIP_STATISTICS_EX;

// The worker of a packing job: compresses, writes the archive, stores the result.
class qzipThread : public QThread
{
public:
    qzipThread(ZIP_PACKING* packing, int namePrefix, int flags, ZIP_STATISTICS_EX* job);
    ~qzipThread() override;

protected:
    void run() override;

private:
    ZIP_PACKING* m_packing; // owned until run frees it
    int m_namePrefix; // units dropped from source paths for entry names
    int m_flags;
    ZIP_STATISTICS_EX* m_job;
};
