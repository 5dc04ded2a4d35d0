// The progress page's animation against a full-window repaint at the same frame rate, and an idle page.
// It hosts the real form, shows the progress page with the bar full and runs the message loop: the
// scene's frame clock drives the highlight and each frame repaints only the bar's area. In the
// full-window rounds the same frame clock drives a repaint of the whole window instead. Rounds of the
// two kinds alternate; CPU time is the process's own (GetProcessTimes), frames are the frame clock's
// ticks handled.
// Usage: animation.exe [SECONDS_PER_ROUND [ROUNDS]]   (defaults 10 and 2)
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Scene.h"
#include "UnitMain.h"

namespace {

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Round {
  int frames = 0;
  double seconds = 0, cpu = 0;
  double longestGap = 0;  // between two frames, seconds
};

// Runs the window's message loop for `seconds`. With fullWindow, each frame of the frame clock
// repaints the whole window instead of the animated area.
Round Run(TFormMain& form, double seconds, bool fullWindow) {
  Round r;
  const double cpu0 = CpuSeconds(), start = Now();
  double last = start;
  const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) break;
    if (msg.message == WM_TIMER && msg.hwnd == form.Handle() && msg.wParam == scene::TvxScene::kFrameTimer) {
      const double t = Now();
      r.longestGap = std::max(r.longestGap, t - last);
      last = t;
      ++r.frames;
      if (fullWindow) {
        form.vxScene1->Render();
        continue;
      }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, timer);
  r.seconds = Now() - start;
  r.cpu = CpuSeconds() - cpu0;
  return r;
}

void Print(const char* what, const Round& r) {
  const double fps = r.frames / r.seconds;
  std::printf("%-22s %6.1f s %6d frames %6.1f fps  longest gap %5.1f ms  CPU %6.2f s = %5.1f %% of a core  "
              "%6.2f ms per frame\n",
              what, r.seconds, r.frames, fps, r.longestGap * 1000, r.cpu, 100 * r.cpu / r.seconds,
              r.frames ? 1000 * r.cpu / r.frames : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 2;
  TFormMain form;
  FormMain = &form;
  form.Show();

  // An idle page first: the welcome page has nothing to animate.
  const Round idle = Run(form, seconds / 2, false);
  Print("welcome page (idle)", idle);

  form.ShowPage(*form.Layout3, *form.Rectangle1);
  form.ProgressBar1->SetValue(100);
  Run(form, 1, false);  // the page settles; the sweep runs
  Round dirty, full;
  for (int i = 0; i < rounds; ++i) {
    for (bool fullWindow : {false, true}) {
      const Round r = Run(form, seconds, fullWindow);
      Print(fullWindow ? "progress, full window" : "progress, bar only", r);
      Round& sum = fullWindow ? full : dirty;
      sum.frames += r.frames;
      sum.seconds += r.seconds;
      sum.cpu += r.cpu;
      sum.longestGap = std::max(sum.longestGap, r.longestGap);
    }
  }
  std::printf("\nall rounds\n");
  Print("progress, bar only", dirty);
  Print("progress, full window", full);
  // CPU per second of animation at the same frame rate: the ratio of the CPU time per frame.
  if (dirty.frames && full.frames && full.cpu > 0)
    std::printf("CPU per second of animation, bar only / full window: %.3f\n",
                (dirty.cpu / dirty.frames) / (full.cpu / full.frames));
  return 0;
}
