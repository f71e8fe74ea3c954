#pragma once

#include <QtGlobal>
#include "pxxmlreadbounds.h"

// What one side of a classroom connection takes from the other, sized to what
// honest peers send and fixed: a bound that grew with a message would let a
// stranger choose how much memory and time the other side spends on it.
namespace PxPeerLimits {

// Body bytes of any message before a login is accepted: a login document
// with a long user name and password fits many times over.
constexpr quint32 LOGIN_SIZE_LIMIT = 8 * 1024;

// Body bytes of any request after login but a save (names, name lists,
// echoes); a save carries a whole project and keeps the server's own limit.
constexpr quint32 REQUEST_SIZE_LIMIT = 2 * 1024 * 1024;

// Bytes of an XML reply the client reads: a list of many thousand projects
// with names as long as a file name may be.
constexpr qint64 REPLY_XML_BYTES = qint64(16) * 1024 * 1024;

// Protocol documents nest two levels deep.
constexpr int XML_DEPTH = 16;

// Bounds that stay as they are whatever a peer's text holds.
inline PxXmlReadRules::Bounds fixedBounds(qint64 nodes, qint64 bytes)
{
    PxXmlReadRules::Bounds bounds;
    bounds.maxDepth = XML_DEPTH;
    bounds.maxNodes = nodes;
    bounds.maxBytes = bytes;
    return bounds;
}

// XML a client sends the server (a login, the names of the projects an editor
// watches): ten thousand names, parsed in a fraction of a second.
inline PxXmlReadRules::Bounds requestBounds()
{
    return fixedBounds(20000, REQUEST_SIZE_LIMIT);
}

// XML the server sends a client (the list of every project, property
// documents, change times): tens of thousands of projects.
inline PxXmlReadRules::Bounds replyBounds()
{
    return fixedBounds(500000, REPLY_XML_BYTES);
}

} // namespace PxPeerLimits
