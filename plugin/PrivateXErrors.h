#pragma once

namespace vy::plugin
{
// The plug-in's copy of the framework talks to the X server over a
// connection of its own, and asks that connection about windows it does not
// own: the host's, whose lifetime it cannot know (the host may destroy its
// window, and the editor's window with it, while the framework still has the
// editor's events to handle, such as an XEmbed focus-out the host sent on
// closing). Xlib hands every error of every connection to the one error
// handler of the process, which belongs to the host and may end it (GDK's
// does). So the errors that only say a window is gone or no longer fit the
// request (BadWindow, BadDrawable, BadMatch) are dropped on the framework's
// own connection, as its own events; the host's handler is left in place and
// its connection untouched. Message thread only; once per connection.
void keepWindowErrorsPrivate();
} // namespace vy::plugin
