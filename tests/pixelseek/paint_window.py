"""Shows an image in a borderless window at a fixed place on the X screen.

Usage: python paint_window.py X Y IMAGE.ppm
Prints "ready" once the window is asked to show, then keeps it up until its
standard input closes.
"""
import sys
import threading
import tkinter


def main(x: int, y: int, ppm_path: str) -> None:
    root = tkinter.Tk()
    root.overrideredirect(True)
    photo = tkinter.PhotoImage(file=ppm_path)
    w, h = photo.width(), photo.height()
    root.geometry(f"{w}x{h}+{x}+{y}")
    label = tkinter.Label(root, image=photo, borderwidth=0, highlightthickness=0, padx=0, pady=0)
    label.place(x=0, y=0, width=w, height=h)
    root.update_idletasks()
    root.update()
    print("ready", flush=True)
    stdin_closed = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), stdin_closed.set()), daemon=True).start()

    def poll():
        if stdin_closed.is_set():
            root.destroy()
        else:
            root.after(50, poll)

    root.after(50, poll)
    root.mainloop()


if __name__ == "__main__":
    main(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3])
