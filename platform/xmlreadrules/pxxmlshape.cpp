#include "pxxmlshape.h"

#include "pxxmlcount.h"
#include "pxxmltokenizer.h"

namespace {

// A text taken whole is measured a stretch at a time, so that a bound is found
// within a stretch of where it is crossed.
const qint64 Stretch = 1024 * 1024;

} // namespace

PxXmlShape::PxXmlShape(const PxXmlReadRules::Bounds &bounds)
    : m_count(new PxXmlCount(bounds)), m_tokenizer(new PxXmlTokenizer(m_count.get()))
{
}

PxXmlShape::~PxXmlShape() = default;

bool PxXmlShape::take(const QChar *chars, qint64 count)
{
    for (qint64 at = 0; at < count; at += Stretch) {
        if (!m_tokenizer->take(chars + at, qMin(Stretch, count - at)))
            return false;
    }
    return m_count->refusal().isNull();
}

bool PxXmlShape::finish()
{
    return m_count->refusal().isNull() && m_tokenizer->finish();
}

PxXmlRefusal PxXmlShape::refusal() const
{
    return m_count->refusal();
}

bool PxXmlShape::declaresItsOwn() const
{
    return m_count->declaresItsOwn();
}

bool PxXmlShape::reachedElement() const
{
    return m_count->reachedElement();
}

bool PxXmlShape::betweenTags() const
{
    return m_tokenizer->inContent();
}

QString PxXmlShape::outermostTag() const
{
    return m_count->reachedElement() ? m_tokenizer->keptTag() : QString();
}
