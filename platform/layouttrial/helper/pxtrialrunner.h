#pragma once

#include <QByteArray>
#include <QtGlobal>

class PxLayoutTrialRequest;

// The helper's side of a layout trial: requests read one at a time from its standard
// input, each laid out and drawn within its processor time and memory, answered on its
// standard output. A trial past either ends the helper with the exit code that says which.
class PxTrialRunner
{
public:
    PxTrialRunner();
    // Serves requests until the program closes the helper's input; the exit code.
    int run();

private:
    bool readFrame(QByteArray *frame);
    void limit(const PxLayoutTrialRequest &request);
    static void tryLayout(const PxLayoutTrialRequest &request);
    static qint64 addressSpace();

    qint64 m_startSpace = 0; // bytes of address space once started and warmed up
    int m_answers = -1;      // the program's end of the answers
};
