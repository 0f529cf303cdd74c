/*
 * Asks an X11 window manager to move a window as if the drag had begun at a given screen point.
 * The request goes out only after the connection, the window's root and the manager's support are
 * confirmed; until then nothing is changed, so a false answer leaves the caller free to start the
 * move another way.
 */
#include "platform/forms/X11WindowMove.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace plat {

namespace {

struct FreeReply {
    void operator()(void* Reply) const { std::free(Reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* C, const char* Name)
{
    // The 0 creates a name the server does not know yet, so a valid atom proves nothing about
    // support; that is what Offered checks.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        C, xcb_intern_atom(C, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool Offered(xcb_connection_t* C, xcb_window_t Root, xcb_atom_t Wanted)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        C, xcb_get_property(C, 0, Root, Atom(C, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
    // A root without the property answers format 0, which counts as not offered.
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length comes in bytes and each atom takes four: 240 bytes hold 60 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == Wanted)
            return true;
    return false;
}

} // namespace

// True means the request was sent, not that the window manager acted on it.
bool StartX11MoveFrom(QWindow* Window, const QPoint& Grip)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !Window)
        return false;
    const auto window = static_cast<xcb_window_t>(Window->winId());
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    const xcb_atom_t moveResize = Atom(c, "_NET_WM_MOVERESIZE");
    if (!tree || moveResize == XCB_ATOM_NONE || !Offered(c, tree->root, moveResize))
        return false;
    // Qt's logical coordinates become device pixels: at scale 1.5, (101, 40) is sent as (152, 60).
    const qreal scale = Window->devicePixelRatio();
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = moveResize;
    event.data.data32[0] = static_cast<std::uint32_t>(qRound(Grip.x() * scale));
    event.data.data32[1] = static_cast<std::uint32_t>(qRound(Grip.y() * scale));
    event.data.data32[2] = 8; // a move by the keyboard-less pointer
    event.data.data32[3] = XCB_BUTTON_INDEX_1;
    event.data.data32[4] = 1; // from an application
    // The window manager takes the pointer only once the program has let it go.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    // Sent to the root, where the window manager listens with these masks; event.window names the
    // window to move.
    xcb_send_event(c, 0, tree->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    // xcb buffers requests, so without the flush both could wait while the pointer moves on.
    xcb_flush(c);
    return true;
}

} // namespace plat
