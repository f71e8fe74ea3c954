#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A test file whose every value lies beyond what the test-authoring program lets a
// teacher type (data/values/test.xml), and what every reader of tests must read of
// it and score (data/values/expected.json): the authoring program, its preview, the
// test player and the package player read it alike.
namespace PxTestValuesFile {

// The folder holding its "test.xml", as an unpacked test file.
QString folder();
// expected.json: "test" and "questions" as read, "plays" with the answers given and
// the result each gives.
QJsonObject expected();
// A test file of a single question, padded with a comment to exactly this many bytes.
QByteArray sizedTestXml(qint64 bytes);

} // namespace PxTestValuesFile
