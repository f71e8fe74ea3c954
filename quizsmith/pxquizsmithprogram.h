#pragma once

#include <QString>
#include <functional>

class PxQuizsmith3000MainWnd;

// The restart loop of the program: one pass per main window, in the language
// stored at the start of the pass; exit code 2 starts a new pass.
class PxQuizsmithProgram
{
public:
    // Called with every new window before its event loop runs.
    using WindowHook = std::function<void(PxQuizsmith3000MainWnd *window, int pass)>;

    static int runLoop(const QString &productName, const QString &buildDate,
                       const WindowHook &hook = WindowHook());
    // "UserInfo/Language", set from the system locale on the first start.
    static QString chooseLanguage();
};
