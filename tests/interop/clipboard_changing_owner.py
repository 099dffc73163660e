"""A helper of plaintext_clipboard_xvfb.py, no check of its own: an X
clipboard owner (libX11 through ctypes) that answers TARGETS (UTF8_STRING
only) and, right after, lets another program (xclip) take the clipboard
with other text: a clipboard that changes between TARGETS and the
conversion. Prints "ready" once it owns the clipboard; ends after losing
it and a quiet spell. Arguments: its own text, then xclip's."""
import ctypes
import subprocess
import sys
import time
from ctypes import POINTER, Structure, c_char_p, c_int, c_long, c_uint, c_ulong, c_void_p

FIRST, SECOND = sys.argv[1].encode(), sys.argv[2].encode()
X = ctypes.cdll.LoadLibrary("libX11.so.6")
X.XOpenDisplay.restype, X.XOpenDisplay.argtypes = c_void_p, [c_char_p]
X.XInternAtom.restype, X.XInternAtom.argtypes = c_ulong, [c_void_p, c_char_p, c_int]
X.XDefaultRootWindow.restype, X.XDefaultRootWindow.argtypes = c_ulong, [c_void_p]
X.XCreateSimpleWindow.restype = c_ulong
X.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint, c_uint, c_ulong, c_ulong]
X.XSetSelectionOwner.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong]
X.XGetSelectionOwner.restype, X.XGetSelectionOwner.argtypes = c_ulong, [c_void_p, c_ulong]
X.XPending.argtypes = [c_void_p]
X.XNextEvent.argtypes = [c_void_p, c_void_p]
X.XChangeProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong, c_int, c_int, c_void_p, c_int]
X.XSendEvent.argtypes = [c_void_p, c_ulong, c_int, c_long, c_void_p]
X.XFlush.argtypes = [c_void_p]


class Request(Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("owner", c_ulong), ("requestor", c_ulong), ("selection", c_ulong), ("target", c_ulong),
                ("property", c_ulong), ("time", c_ulong)]


class Notify(Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("requestor", c_ulong), ("selection", c_ulong), ("target", c_ulong), ("property", c_ulong),
                ("time", c_ulong)]


display = X.XOpenDisplay(None)
if not display:
    sys.exit("no display")
atom = lambda name: X.XInternAtom(display, name, 0)
CLIPBOARD, TARGETS, UTF8 = atom(b"CLIPBOARD"), atom(b"TARGETS"), atom(b"UTF8_STRING")
XA_ATOM = 4
window = X.XCreateSimpleWindow(display, X.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
X.XSetSelectionOwner(display, CLIPBOARD, window, 0)
X.XFlush(display)
if X.XGetSelectionOwner(display, CLIPBOARD) != window:
    sys.exit("could not own the clipboard")
print("ready", flush=True)
event = (c_long * 24)()
lost, quiet_until = False, time.time() + 120
while time.time() < quiet_until:
    if not X.XPending(display):
        time.sleep(0.01)
        continue
    X.XNextEvent(display, event)
    kind = ctypes.cast(event, POINTER(c_int))[0]
    if kind == 29:  # SelectionClear
        lost, quiet_until = True, time.time() + 3
        print("lost", flush=True)
    elif kind == 30:  # SelectionRequest
        request = ctypes.cast(event, POINTER(Request))[0]
        answer = Notify(31, 0, 1, display, request.requestor, request.selection, request.target, request.property,
                        request.time)
        if request.target == TARGETS:
            targets = (c_ulong * 2)(TARGETS, UTF8)
            X.XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, 0, targets, 2)
        elif request.target == UTF8:
            X.XChangeProperty(display, request.requestor, request.property, UTF8, 8, 0, FIRST, len(FIRST))
        else:
            answer.property = 0
        X.XSendEvent(display, request.requestor, 0, 0, ctypes.byref(answer))
        X.XFlush(display)
        print("answered %d" % request.target, flush=True)
        if request.target == TARGETS and not lost:
            # Another program takes the clipboard before the conversion.
            subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=SECOND, check=True, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
