// Registers by name the message functions of expressions: the message boxes
// VRL_MSGINFO, VRL_MSGSTOP, VRL_MSGEXCLAMATION, VRL_MSGOKCANCEL,
// VRL_MSGYESNO, VRL_MSGNOYES, VRL_MSGYESNOCANCEL, VRL_MSGRETRYCANCEL (text,
// title = "ATTENZIONE"), VRL_MSGBEEP (sound number), the window class
// VRL_WIN, MESSAGE (text, wait, colour, top, left), ALBOX (text, buttons,
// preselected button, colour) and FILEBROWSE (file name); and installs the
// table layer's progress view (progress_view.h).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::forms {

void registerMessageFunctions(Runtime& rt);

}  // namespace kob::forms
