/*
 * Asks the running wizard for its state over WM_COPYDATA and parses the reply into a FormSnapshot.
 * InspectForm sends a query that names a hidden message-only window. The program's answer, sent
 * back while SendMessageTimeoutA waits, lands in g_reply through ReplyProc. Each reply line is a
 * tab-separated row of key=value cells, for the form or for one object.
 */
#include "FormInspect.h"
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include "Inspection.h"

namespace testsupport {
namespace {

std::string g_reply;

LRESULT CALLBACK ReplyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    // Copied at once, since the sender's buffer lasts only while the message is handled.
    if (data->dwData == kInspectReply) g_reply.assign(static_cast<const char*>(data->lpData), data->cbData);
    return TRUE;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Splits at the first '=', so values may hold '='; a cell without one becomes a key with value "".
// "name=ok\tvisible=1" gives name ok and visible 1.
Fields CellsOf(const std::string& line) {
  Fields f;
  std::istringstream cells(line);
  for (std::string cell; std::getline(cells, cell, '\t');) {
    const size_t eq = cell.find('=');
    f[cell.substr(0, eq)] = eq == std::string::npos ? "" : cell.substr(eq + 1);
  }
  return f;
}

}  // namespace

std::string FormSnapshot::Field(const std::string& object, const std::string& field) const {
  auto o = Objects.find(object);
  if (o == Objects.end()) return {};
  auto f = o->second.find(field);
  return f == o->second.end() ? std::string() : f->second;
}

RECT FormSnapshot::ClientRect(const std::string& object) const {
  RECT r{};
  const std::string pixels = Field(object, "client");
  // "10,20,110,60" gives left 10, top 20, right 110, bottom 60; fewer than four numbers give an
  // empty RECT.
  if (std::sscanf(pixels.c_str(), "%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4) return RECT{};
  return r;
}

const Fields& FormSnapshot::operator[](const std::string& object) const {
  // Static, so a reference can be returned for a missing object.
  static const Fields none;
  const auto o = Objects.find(object);
  return o == Objects.end() ? none : o->second;
}

FormSnapshot InspectForm(HWND form) {
  static const ATOM replyClass = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ReplyProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FormInspectReply";
    return RegisterClassA(&wc);
  }();
  HWND reply = CreateWindowExA(0, MAKEINTATOM(replyClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  // Cleared first: with no answer within 20 seconds the snapshot comes out empty, not stale.
  g_reply.clear();
  COPYDATASTRUCT query{kInspectQuery, 0, nullptr};
  DWORD_PTR result = 0;
  SendMessageTimeoutA(form, WM_COPYDATA, reinterpret_cast<WPARAM>(reply), reinterpret_cast<LPARAM>(&query),
                      SMTO_NORMAL, 20000, &result);
  DestroyWindow(reply);

  FormSnapshot s;
  std::istringstream lines(g_reply);
  for (std::string line; std::getline(lines, line);) {
    Fields f = CellsOf(line);
    if (f.count("form"))
      s.Form = std::move(f);
    else {
      // A line without a name is filed under ""; a repeated name is listed twice in Order, but
      // only its last fields are kept.
      s.Order.push_back(f["name"]);
      s.Objects[f["name"]] = std::move(f);
    }
  }
  return s;
}

FormSnapshot WaitForField(HWND form, const std::string& object, const std::string& field, const std::string& value,
                          DWORD timeoutMs) {
  for (const DWORD start = GetTickCount();; Sleep(100)) {
    FormSnapshot s = InspectForm(form);
    const auto state = s.Form.find(field);
    const std::string now = object != "form" ? s.Field(object, field) : state != s.Form.end() ? state->second : "";
    // The last snapshot returns even when the value never matched, so callers compare again.
    if (now == value || GetTickCount() - start > timeoutMs) return s;
  }
}

void ClickObject(SetupProcess& setup, const std::string& object) {
  // The program may not have handled the input before this one yet: wait until the object shows.
  for (const DWORD start = GetTickCount();; Sleep(100)) {
    const FormSnapshot s = InspectForm(setup.Window());
    if (!s.Objects.count(object)) throw std::runtime_error("the form has no " + object);
    bool shown = true;
    // Shown only when the object and each parent up the chain reads visible "1"; the walk ends at
    // a name not in the snapshot, such as an empty parent.
    for (std::string name = object; s.Objects.count(name); name = s.Field(name, "parent"))
      shown = shown && s.Field(name, "visible") == "1";
    if (shown) {
      // Where it is drawn, at whatever DPI the program runs.
      const RECT r = s.ClientRect(object);
      setup.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      return;
    }
    if (GetTickCount() - start > 60000) throw std::runtime_error(object + " is not visible");
  }
}

}  // namespace testsupport
