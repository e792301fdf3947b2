/*
 * Sends key strokes through the platform's keybd_event, which takes no target window, so alt_f4
 * brings its window forward, waits, and confirms the foreground before it lets chord press
 * anything.
 */
#include "deskops/keys.hpp"

#include "platform/wait.hpp"

namespace kx::deskops {

namespace kp = kx::platform;

void chord(int modifier, int key, double hold) {
  auto& p = kp::current();
  p.keybd_event(modifier, 0, 0, 0);
  p.keybd_event(key, 0, 0, 0);
  kp::pause(hold);
  p.keybd_event(key, 0, kp::KEYEVENTF_KEYUP, 0);
  p.keybd_event(modifier, 0, kp::KEYEVENTF_KEYUP, 0);
}

void tap(int key, double hold) {
  auto& p = kp::current();
  p.keybd_event(key, 0, 0, 0);
  kp::pause(hold);
  p.keybd_event(key, 0, kp::KEYEVENTF_KEYUP, 0);
}

bool is_foreground(Hwnd hwnd) {
  auto& p = kp::current();
  Hwnd front = p.GetForegroundWindow();
  // Climbs from hwnd through its parents, so a child window passes when one of its ancestors is in
  // front. A zero handle skips the loop and gives false.
  for (Hwnd h = hwnd; h != 0; h = p.GetParent(h)) {
    if (h == front) return true;
  }
  return false;
}

bool alt_f4(Hwnd hwnd, double settle, double hold) {
  auto& p = kp::current();
  if (!p.SetForegroundWindow(hwnd)) return false;
  kp::pause(settle);
  if (!is_foreground(hwnd)) return false;
  chord(kp::VK_MENU, kp::VK_F4, hold);
  return true;
}

bool wait_window_gone(Hwnd hwnd, double timeout, double interval) {
  return kp::poll_until(timeout, interval, [&] {
    try {
      return !kp::current().IsWindow(hwnd);
    } catch (...) {
      return true;
    }
  });
}

}  // namespace kx::deskops
