#include "pxwindowwithdrawal.h"

#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// How long the window manager is given to let go of the window (it takes a few
// milliseconds, more on a busy machine): past it, Qt hides the window as it would have.
const int MostWaitMs = 2000;

// The parent of window, or none when it is gone.
xcb_window_t parentOf(xcb_connection_t *connection, xcb_window_t window, xcb_window_t *root = nullptr)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t parent = tree->parent;
    if (root)
        *root = tree->root;
    free(tree);
    return parent;
}

// The top-level window holding window: its manager's frame, or window itself.
xcb_window_t frameOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_window_t frame = window;
    for (int depth = 0; depth < 16; ++depth) {
        xcb_window_t root = XCB_WINDOW_NONE;
        const xcb_window_t parent = parentOf(connection, frame, &root);
        if (parent == XCB_WINDOW_NONE || parent == root)
            return frame;
        frame = parent;
    }
    return frame;
}

// Whether window is on the screen: it exists and is shown, and so are the windows holding it.
bool shown(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return false;
    const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// Waits until window is on the screen: a window manager shows a window only once it
// has framed it, which it may not have done yet for a window shown a moment ago.
// Closed before, it would be framed while Qt looks, and the frame taken away again.
void waitUntilShown(xcb_connection_t *connection, xcb_window_t window)
{
    for (int waited = 0; waited < MostWaitMs && !shown(connection, window); ++waited)
        QThread::msleep(1);
}

// Unmaps window as the ICCCM asks a client to withdraw it, then waits until its frame
// is off the screen (hidden or destroyed): the manager has seen the window go.
void withdraw(xcb_connection_t *connection, xcb_window_t window)
{
    waitUntilShown(connection, window);
    const xcb_window_t frame = frameOf(connection, window);
    const xcb_setup_t *setup = xcb_get_setup(connection);
    xcb_unmap_window(connection, window);
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it)) {
        xcb_unmap_notify_event_t event = {};
        event.response_type = XCB_UNMAP_NOTIFY;
        event.event = it.data->root;
        event.window = window;
        xcb_send_event(connection, false, it.data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&event));
    }
    xcb_flush(connection);
    if (frame == window)
        return; // no manager holds it
    for (int waited = 0; waited < MostWaitMs; ++waited) {
        if (!shown(connection, frame))
            return;
        QThread::msleep(1);
    }
}

} // namespace

void PxWindowWithdrawal::beforeHiding(QWidget *window)
{
    if (!window || !window->isWindow() || !window->isVisible() || !window->isModal()
        || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // A connection of its own: Qt's stays as it is, and what the server answers here
    // (the frame gone) never reaches Qt's error handler.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection))
        withdraw(connection, xcb_window_t(window->winId()));
    xcb_disconnect(connection);
}
