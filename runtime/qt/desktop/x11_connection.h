#pragma once
// Qt's own connection to the X server, for the few requests Qt has no call for. Only where
// the program is built with xcb; null where Qt runs on another platform (offscreen too).

#include <string_view>

#include <xcb/xcb.h>

namespace kestrovel::runtime::qt {

xcb_connection_t* qtX11Connection();

// The atom of `name`, interned on the server; XCB_ATOM_NONE where the server gives none.
xcb_atom_t internedAtom(xcb_connection_t* connection, std::string_view name);

} // namespace kestrovel::runtime::qt
