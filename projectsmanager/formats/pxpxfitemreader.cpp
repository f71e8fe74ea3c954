#include "pxpxfitemreader.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QGraphicsItem>
#include "pxbase64text.h"
#include "pxdocument.h"
#include "pxgraphicswebitem.h"
#include "pxgtaphicstextitem.h"
#include "pxprojectsmanager.h"

PxPxfItemReader::PxPxfItemReader(PxProjectsManager *manager)
    : m_manager(manager)
{
    addKinds();
}

void PxPxfItemReader::setTargetDocument(PxDocument *document)
{
    m_target = document;
}

void PxPxfItemReader::addKind(const QString &tag, Step step, const QString &width, const QString &height)
{
    Kind kind;
    kind.form.tagName = tag;
    kind.form.defaultWidth = width;
    kind.form.defaultHeight = height;
    kind.step = step;
    m_kinds.insert(tag, kind);
}

void PxPxfItemReader::addKinds()
{
    addKind(QStringLiteral("TextObject"), &PxPxfItemReader::readTextItem, QStringLiteral("600"),
            QStringLiteral("100"));
    m_kinds[QStringLiteral("TextObject")].form.widthName = QStringLiteral("text_width");
    m_kinds[QStringLiteral("TextObject")].form.heightName = QStringLiteral("text_height");
    addKind(QStringLiteral("WebMediaObject"), &PxPxfItemReader::readWebItem, QStringLiteral("320"),
            QStringLiteral("240"));
    addKind(QStringLiteral("WebFlashObject"), &PxPxfItemReader::readWebItem, QStringLiteral("320"),
            QStringLiteral("240"));
    addKind(QStringLiteral("WebObject"), &PxPxfItemReader::readWebItem, QStringLiteral("640"),
            QStringLiteral("480"));
}

bool PxPxfItemReader::isItemTag(const QString &tag) const
{
    return m_kinds.contains(tag);
}

QGraphicsItem *PxPxfItemReader::readItem(const QString &resourceFolder, const QDomElement &element,
                                         QGraphicsItem *parent)
{
    const auto kind = m_kinds.constFind(element.tagName());
    if (kind == m_kinds.constEnd() || !m_manager)
        return nullptr;
    return (this->*(kind->step))(resourceFolder, element, parent);
}

PxItemElement::Values PxPxfItemReader::values(const QDomElement &element) const
{
    return PxItemElement::readValues(element, m_kinds.value(element.tagName()).form);
}

QPointF PxPxfItemReader::position(const PxItemElement::Values &values)
{
    return QPointF(values.x, values.y);
}

void PxPxfItemReader::applyCommon(QGraphicsItem *item, const PxItemElement::Values &values,
                                  QGraphicsEffect *effect)
{
    item->setRotation(values.rotate);
    item->setOpacity(values.opacity);
    item->setZValue(values.z);
    if (effect)
        item->setGraphicsEffect(effect);
}

QString PxPxfItemReader::bareFileName(const QString &stored)
{
    // Names written on another system may use either separator.
    const int cut = qMax(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    const QString name = stored.mid(cut + 1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString PxPxfItemReader::resourceFile(const QString &resourceFolder, const QString &stored) const
{
    QString name = bareFileName(stored);
    if (name.isEmpty())
        return QString();
    const QString folder = m_target ? m_target->tmpPath() : resourceFolder;
    if (folder == resourceFolder)
        return folder + "/" + name;
    // A file from elsewhere joins the document being built, under a free name.
    if (QFileInfo::exists(folder + "/" + name)) {
        name = PxProjectsManager::generateUniqueFilename(folder + "/" + name);
        if (name.isEmpty())
            return QString();
    }
    if (!QFile::copy(resourceFolder + "/" + bareFileName(stored), folder + "/" + name))
        qDebug() << "Resource file not copied:" << stored;
    return folder + "/" + name;
}

void PxPxfItemReader::readText(const QString &text, QGraphicsItem *parent)
{
    auto *item = dynamic_cast<PxGtaphicsTextItem *>(parent);
    if (item && parent->type() == PxGtaphicsTextItem::Type)
        item->safeSetHtml(PxBase64Text::decode(text, true));
}

QGraphicsItem *PxPxfItemReader::readTextItem(const QString &, const QDomElement &element, QGraphicsItem *parent)
{
    const PxItemElement::Values v = values(element);
    QGraphicsEffect *effect = PxItemElement::readEffect(element);
    qDebug() << "Text Item Load position: " << v.x << v.y;
    PxGtaphicsTextItem *item = m_manager->createTextItem(parent, QString(), position(v), QSizeF(v.width, v.height));
    applyCommon(item, v, effect);
    return item;
}

QGraphicsItem *PxPxfItemReader::readWebItem(const QString &folder, const QDomElement &element,
                                            QGraphicsItem *parent)
{
    // Positions are read with their fractions, as the item wrote them.
    const PxItemElement::Values v = values(element);
    QGraphicsEffect *effect = PxItemElement::readEffect(element);
    const QString tag = element.tagName();
    const QString url = element.attribute(QStringLiteral("url"));
    const bool page = tag == QLatin1String("WebObject");
    PxGraphicsWebItem *item = m_manager->createWebItem(parent, page ? url : QString(), position(v),
                                                       QSizeF(v.width, v.height), QString());
    applyCommon(item, v, nullptr);
    if (tag == QLatin1String("WebFlashObject")) {
        item->setResourceFile(resourceFile(folder, element.attribute(QStringLiteral("file_name"))));
        item->contentKind = PxGraphicsWebItem::FlashFile;
    } else if (!page) {
        item->contentKind = PxGraphicsWebItem::OnlineVideo;
        item->mediaUrl = url;
        item->setHtml(PxGraphicsWebItem::mediaHtml(url));
    }
    if (effect)
        item->setGraphicsEffect(effect);
    return item;
}
