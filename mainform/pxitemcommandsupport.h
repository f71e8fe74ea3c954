#pragma once

// Helpers the item commands of the main window share: typed web addresses,
// online video frames and the kind of a picture file.

#include <QString>

class PxGraphicsWebItem;

namespace PxItemCommandSupport {

// True for an address the web and video commands take: a valid http or https
// address with a host. Anything else (file:, javascript:, data:, no scheme)
// never reaches a web item.
bool isAcceptedWebAddress(const QString &address);

// The embeddable player address of a video page: every "watch?v=" (in that
// letter case) becomes "embed/".
QString embeddedVideoAddress(const QString &address);

// Shows address as an online video: the player address goes into the item's
// mediaUrl and an escaped frame around it into its web view.
void showOnlineVideo(PxGraphicsWebItem *item, const QString &address);

// What a picture file holds, judged by its content and never by its name.
enum PictureKind { UnknownPicture, RasterPicture, VectorPicture };
PictureKind pictureKindOf(const QString &path);

} // namespace PxItemCommandSupport
