#!/usr/bin/python3
"""Runs Debian's Orca for a test: a log of what it speaks written line by
line, so that a test can wait on each utterance as it is spoken, and no
speech server.

usage: orca_logged.py --debug-file LOG [ORCA-ARGUMENTS...]

Orca writes its debug file through a buffer that it flushes only now and
then, and at each window switch tries again to reach speech-dispatcher,
which stalls it for up to two seconds when there is none. Here each line of
the log is flushed as it is written and speech-dispatcher is never tried:
Orca still logs every "SPEECH OUTPUT" it would have spoken, and a line of
its own each time it has worked through its queue of events.

Orca's own --debug-file logs everything, each event's objects described
whole: that asks the program a dozen questions over D-Bus for each event,
and slows Orca down until the keys outrun it. The log here holds what the
tests read, and the event manager's and the default script's own lines:
what it queued and took, what it judged and what it spoke.
"""
import runpy
import sys

import gi

# Orca draws with GTK 3. Its modules import Gtk and Gdk without naming a
# version, and where GTK 4's introspection data is installed too (as on every
# GNOME desktop) they would get GTK 4, and Orca could not start.
gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")

from orca import debug  # noqa: E402


KEPT_LINES = ("EVENT MANAGER:", "SPEECH OUTPUT:", "DEFAULT:", "TEST:")


def _kept_and_flushed(println):
    def println_and_flush(level, text="", timestamp=False):
        if text.startswith(KEPT_LINES):
            level = debug.LEVEL_SEVERE
        println(level, text, timestamp)
        if debug.debugFile is not None:
            debug.debugFile.flush()
    return println_and_flush


debug.println = _kept_and_flushed(debug.println)
arguments = sys.argv[1:]
log_at = arguments.index("--debug-file")
debug.debugFile = open(arguments[log_at + 1], "w")
debug.debugLevel = debug.LEVEL_WARNING
del arguments[log_at:log_at + 2]

try:
    import speechd
except ImportError:
    pass  # Orca then has no speech server to try at all
else:
    class _NoSpeechServer:
        def __init__(self, *args, **kwargs):
            raise speechd.SSIPCommunicationError("no speech server in tests")

    speechd.SSIPClient = _NoSpeechServer

# Once Orca has worked through every event it was given, it says so in its
# log: a blind user waits for Orca to be done before the next key, and a key
# pressed while it still works through a backlog finds it out of step with
# the windows (on a busy machine it then takes the window that its backlog
# would activate for the one already active, and says nothing).
from orca import event_manager

_dequeue = event_manager.EventManager._dequeue


def _dequeue_and_tell(self):
    rerun = _dequeue(self)
    if not rerun:
        debug.println(debug.LEVEL_SEVERE, IDLE_LINE)
    return rerun


IDLE_LINE = "TEST: EVENT QUEUE WORKED THROUGH"
event_manager.EventManager._dequeue = _dequeue_and_tell

sys.argv = ["orca"] + arguments
runpy.run_path("/usr/bin/orca", run_name="__main__")
