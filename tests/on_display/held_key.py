#!/usr/bin/env python3
"""Holds a key down on the X display as a keyboard does, until it is told to
stop (SIGTERM); then lets it go.

    held_key.py KEYSYM

The display's own repeat is off for the keys a test program presses
(XTEST), so the repeat is made here as the X server makes it for a held key:
after half a second, a release and a press at one moment, 25 times a second.
Prints "held" once the key is down.
"""
import ctypes
import signal
import sys
import time

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("held_key: cannot open the display")
code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(sys.argv[1].encode()))
if not code:
    sys.exit("held_key: no key for " + sys.argv[1])

let_go = False


def stop(*_):
    global let_go
    let_go = True


signal.signal(signal.SIGTERM, stop)


def send(*presses):
    for pressed in presses:
        xtst.XTestFakeKeyEvent(display, code, pressed, 0)
    x11.XFlush(display)


send(True)
print("held", flush=True)
time.sleep(0.5)
while not let_go:
    # The release and the press leave in one request buffer, as one repeat.
    send(False, True)
    time.sleep(0.04)
send(False)
x11.XCloseDisplay(display)
