#pragma once
// The scene as screen readers and UI test tools see it, through Microsoft Active Accessibility: the
// window's client object answers WM_GETOBJECT, and its children are the scene's visible, named objects
// (simple elements, each known by its object's Id), with roles, states, values and places. Changes
// reach readers as WinEvents.
#include <windows.h>
#include <string>
#include <vector>
#include "Owned.h"

namespace scene {

class TvxScene;
class TvxObject;
class ClientAccessible;

// The role a reader is told for an object (ROLE_SYSTEM_PUSHBUTTON, ...); 0 for what it is not told
// about (layouts, pictures, rectangles).
LONG AccessibleRole(const TvxObject& object);
// What a reader calls the object: its caption, else the name the design gives it; empty for none.
std::wstring AccessibleNameOf(const TvxObject& object);
// The objects a reader is told about now, in drawing order: visible, with a role and a name.
std::vector<TvxObject*> ListedObjects(const TvxScene& scene);

class SceneAccessibility {
 public:
  explicit SceneAccessibility(TvxScene& scene);
  // Objects handed out stay valid for their holders and answer CO_E_OBJNOTCONNECTED from now on.
  ~SceneAccessibility();
  SceneAccessibility(const SceneAccessibility&) = delete;
  SceneAccessibility& operator=(const SceneAccessibility&) = delete;

  // WM_GETOBJECT for the client, the default actions readers asked for, and focus coming to the
  // window; false leaves the message to others.
  bool Handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // Tells readers what changed: EVENT_OBJECT_STATECHANGE, VALUECHANGE, NAMECHANGE and FOCUS for the
  // object, EVENT_OBJECT_REORDER (the children changed) for the client.
  void Announce(const TvxObject& object, DWORD event) const;

 private:
  TvxScene& scene_;
  appkit::ComPtr<ClientAccessible> client_;  // made at the first request
};

}  // namespace scene
