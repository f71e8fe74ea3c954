#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// File name -> content, names relative to a folder with '/' separators.
typedef QMap<QString, QByteArray> ZipTree;

namespace ZipTest {

// Writes every file of tree below folder, making folders as needed.
bool writeTree(const QString& folder, const ZipTree& tree);
// Every file below folder (hidden ones included).
ZipTree readTree(const QString& folder);
// A mixed tree: text, incompressible bytes, empty, hidden, no dot, nested, UTF-8 names.
ZipTree sampleTree();
// Runs a program (60 s at most); its exit code, or -1 when it did not run or finish.
int run(const QString& program, const QStringList& args, QByteArray* output = nullptr);
QString python();
// Python's zipfile: testzip, then names and contents; empty when it fails.
ZipTree pythonRead(const QString& archive);
// libzip with its consistency checks; empty when it refuses the archive.
ZipTree libzipRead(const QString& archive);
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace ZipTest
