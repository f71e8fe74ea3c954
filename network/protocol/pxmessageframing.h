#pragma once

#include <QByteArray>
#include <QIODevice>
#include <type_traits>
#include "pxmessage.h"

// The reading of PxMessage frames, the same on both sides of a classroom
// connection. The state of the message being read stays with its owner: the
// size still awaited for a pending header (0 when none is pending), the header
// and the body.
namespace PxMessageFraming {

enum class Stop {
    NeedMore,  // the device holds no whole header or body yet
    Oversized, // the header in `header` announces more than the limit
    Handled    // the message handler asked to read no further
};

enum class ShortRead {
    Header, // used as read, padded with zeros
    Body    // dropped; the header stays pending
};

// Bodies larger than this are gathered piece by piece as they arrive; smaller
// ones wait in the device until whole and are read in one piece.
constexpr quint64 PIECEWISE_BODY = 1024 * 1024;

// The largest body a header may announce: a number, or a function of the
// header that may answer differently as the conversation goes on.
template <typename Limit>
quint64 limitOf(const Limit &sizeLimit, const PxMessage &header)
{
    if constexpr (std::is_invocable_v<const Limit &, const PxMessage &>)
        return sizeLimit(header);
    else
        return quint64(sizeLimit);
}

// Reads every whole message the device holds, in order. Each one is passed
// to onMessage() with `header` and `body` filled in; it returns false to stop
// reading, the message then still pending (its owner clears `pending` once it
// is handled). A header announcing more than sizeLimit bytes (limitOf) is
// never followed by a read of its body. onShortRead(ShortRead) hears of a read
// that returned fewer bytes than the device said it held.
template <typename Limit, typename Size, typename OnMessage, typename OnShortRead>
Stop readMessages(QIODevice *device, const Limit &sizeLimit, Size &pending, PxMessage &header, QByteArray &body,
                  OnMessage onMessage, OnShortRead onShortRead)
{
    for (;;) {
        if (pending == 0) {
            if (device->bytesAvailable() < PxMessage::SIZE)
                return Stop::NeedMore;
            QByteArray bytes = device->read(PxMessage::SIZE);
            if (bytes.size() != PxMessage::SIZE) {
                onShortRead(ShortRead::Header);
                bytes.append(QByteArray(PxMessage::SIZE - bytes.size(), '\0'));
            }
            header = PxMessage::fromBytes(bytes.constData());
            if (header.datasize > limitOf(sizeLimit, header))
                return Stop::Oversized;
            pending = Size(header.datasize);
            if (pending == 0) {
                body.clear();
                if (!onMessage())
                    return Stop::Handled;
                continue;
            }
        }
        if (quint64(pending) > PIECEWISE_BODY) {
            // Taken as it comes: no one read copies all of a large body.
            const qint64 missing = qint64(pending) - body.size();
            if (missing > 0 && device->bytesAvailable() > 0)
                body.append(device->read(qMin(missing, device->bytesAvailable())));
            if (body.size() < qint64(pending))
                return Stop::NeedMore;
        } else {
            if (device->bytesAvailable() < qint64(pending))
                return Stop::NeedMore;
            body = device->read(qint64(pending));
            if (quint64(body.size()) != quint64(pending)) {
                onShortRead(ShortRead::Body);
                continue;
            }
        }
        if (!onMessage())
            return Stop::Handled;
        pending = 0;
        body.clear();
    }
}

} // namespace PxMessageFraming
