#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary working folder holding a copy of the suite's resources
// ("skins", "style", "langs", "defhistory", templates), made current for the
// lifetime of the object so code that reads "./skins/..." finds its files.
class PxTestWorkDir
{
public:
    explicit PxTestWorkDir(bool copyResources = true);
    ~PxTestWorkDir();

    bool isValid() const;
    QString path() const;
    QString filePath(const QString &relative) const;

    // Copies a folder tree; true when every file was copied.
    static bool copyTree(const QString &from, const QString &to);
    static QString resourcesDir();

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
    bool m_valid = false;
};
