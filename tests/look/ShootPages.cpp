// Writes one picture per wizard page, as the window draws it with per-pixel alpha, for the
// documentation (scripts/screenshots). It hosts the real form and shows each page through the form's
// own ShowPage, the way the program gets there; no click-through of an install is needed to see the
// progress page half-way.
// Usage: look_shoot_pages.exe FOLDER   writes FOLDER\welcome.pam, custom.pam, progress.pam, maintenance.pam
#include <windows.h>
#include <cstdio>
#include <string>
#include "Renderer.h"
#include "UnitMain.h"

namespace {

// The body panel: everything the window paints lies in it.
constexpr RECT kBody{135, 118, 135 + 550, 118 + 400};

// A PAM (RGB with straight alpha) of the window's pixels in kBody.
bool WritePam(const scene::Renderer& renderer, const std::string& path) {
  const int w = kBody.right - kBody.left, h = kBody.bottom - kBody.top;
  char header[128];
  std::snprintf(header, sizeof header, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", w, h);
  std::string data = header;
  for (int y = kBody.top; y < kBody.bottom; ++y) {
    for (int x = kBody.left; x < kBody.right; ++x) {
      const DWORD p = renderer.PixelAt(x, y);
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
    const std::string path = folder + "\\" + page.name + ".pam";
    if (!WritePam(*form.vxScene1->GetRenderer(), path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
