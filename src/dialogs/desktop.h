#pragma once

// Everything the core needs from outside, split by what a caller needs: the
// clipboard, the tray's voice, prompts, the program's dialogs, the event loop and
// pasting into another program's window.
// A part that needs one of them takes that one; the main object hands each part
// the one desktop that the shell (or a test's fake) implements.

#include "dialogs/clipboard.h"
#include "dialogs/dialog_host.h"
#include "dialogs/event_loop.h"
#include "dialogs/paster.h"
#include "dialogs/prompts.h"
#include "dialogs/tray_voice.h"

namespace fern {

class Desktop : public Clipboard,
                public TrayVoice,
                public Prompts,
                public DialogHost,
                public EventLoop,
                public Paster { };

} // namespace fern
