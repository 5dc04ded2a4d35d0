// Writes one picture per wizard page, as the window draws it with per-pixel alpha, for the
// documentation (scripts/screenshots). It hosts the real form and shows each page through the form's
// own ShowPage, the way the program gets there; no click-through of an install is needed to see the
// progress page half-way. Then the welcome page once more at 150 % display scale, reached as a move
// to a monitor of 144 DPI reaches it.
// Usage: look_shoot_pages.exe FOLDER   writes FOLDER\welcome.pam, custom.pam, progress.pam, maintenance.pam
//                                      and welcome-150.pam
#include <windows.h>
#include <cstdio>
#include <string>
#include "FormDesign.h"
#include "Renderer.h"
#include "UnitMain.h"

namespace {

// The body panel, in design units: everything the window paints lies in it.
constexpr scene::RectF kBody{135, 118, 550, 400};

// A PAM (RGB with straight alpha) of the window's pixels in the body.
bool WritePam(const scene::TvxScene& scene, const std::string& path) {
  const RECT body = scene.ToDevice(kBody);
  const int w = body.right - body.left, h = body.bottom - body.top;
  char header[128];
  std::snprintf(header, sizeof header, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", w, h);
  std::string data = header;
  for (int y = body.top; y < body.bottom; ++y) {
    for (int x = body.left; x < body.right; ++x) {
      const DWORD p = scene.GetRenderer()->PixelAt(x, y);
      const unsigned a = p >> 24;
      auto straight = [a](unsigned c) { return static_cast<char>(a ? (c * 255 + a / 2) / a : 0); };
      data += straight((p >> 16) & 0xFF);
      data += straight((p >> 8) & 0xFF);
      data += straight(p & 0xFF);
      data += static_cast<char>(a);
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

bool Write(const scene::TvxScene& scene, const std::string& path) {
  if (WritePam(scene, path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  double now = 0;
  TFormMain form;
  FormMain = &form;
  form.vxScene1->SetClock([&now] { return now; });
  struct Page {
    const char* name;
    scene::TvxLayout* layout;
  };
  const Page pages[] = {{"welcome", form.Layout1},
                        {"custom", form.Layout2},
                        {"progress", form.Layout3},
                        {"maintenance", form.Layout4}};
  int failures = 0;
  for (const Page& page : pages) {
    form.ShowPage(*page.layout, *form.Rectangle1);
    if (page.layout == form.Layout3) {
      form.ProgressBar1->SetValue(50);
      form.vxScene1->Render();  // the bar takes its style: the highlight starts now
      now = 0.9;                // and has moved into the filled half
    }
    form.vxScene1->Render();
    failures += !Write(*form.vxScene1, folder + "\\" + page.name + ".pam");
  }
  // Moved to a monitor of 144 DPI, with the design's size there suggested.
  form.ShowPage(*form.Layout1, *form.Rectangle1);
  const scene::DisplayScale at150(144);
  const RECT to{0, 0, at150.Pixels(static_cast<float>(FormMainDesign().ClientWidth)),
                at150.Pixels(static_cast<float>(FormMainDesign().ClientHeight))};
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(at150.Dpi(), at150.Dpi()), reinterpret_cast<LPARAM>(&to));
  form.vxScene1->Render();
  failures += !Write(*form.vxScene1, folder + "\\welcome-150.pam");
  return failures ? 1 : 0;
}
