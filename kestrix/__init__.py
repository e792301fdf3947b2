"""kestrix: automation of the desktop chat client.

Its modules are C++ extension modules: the chat-screenshot analyser
(`kestrix.chatlens`), screen capture and pixel search (`kestrix.pixelseek`),
and the window, input and mini-program helpers under `kestrix.auto`,
`kestrix.miniapp` and `kestrix.ui`.
"""
