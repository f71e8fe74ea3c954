/*
 * Finds the test data on disk and builds XML of a chosen size in memory.
 */
#include "pxtestvaluesfile.h"

#include <QFile>
#include <QJsonDocument>

QString PxTestValuesFile::folder()
{
    return QStringLiteral(PX_TESTSUPPORT_DIR "/data/values");
}

QJsonObject PxTestValuesFile::expected()
{
    QFile file(folder() + QStringLiteral("/expected.json"));
    // A file that can't be opened and malformed JSON both come back as an empty object.
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray PxTestValuesFile::sizedTestXml(qint64 bytes)
{
    const QByteArray head = "<Version_20130212><!--";
    const QByteArray tail = "--><Project><TestObjectRow><Test name=\"Sized\"><Questions>"
                            "<Question type=\"6\" score=\"1\"><Text>Anything</Text></Question>"
                            "</Questions></Test></TestObjectRow></Project></Version_20130212>";
    // The fixed parts take 204 bytes, so 1000 asks for 796 x's; a size below 204 still gives 204.
    return head + QByteArray(int(bytes - head.size() - tail.size()), 'x') + tail;
}
