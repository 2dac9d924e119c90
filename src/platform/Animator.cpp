/*
 * Gives Animator bodies that do nothing: writes are dropped, reads return 0 or false, and no state
 * or clip advances.
 */
#include "platform/Animator.h"

namespace platform {
void Animator::SetFloat(int32_t, float) {}
void Animator::SetBool(int32_t, bool) {}
void Animator::SetTrigger(int32_t) {}
void Animator::ResetTrigger(int32_t) {}
float Animator::GetFloat(int32_t) const {
  return 0;
}
bool Animator::GetBool(int32_t) const {
  return false;
}
int32_t Animator::WriteCount(int32_t) const {
  return 0;
}
void Animator::Start() {}
void Animator::LateUpdate() {}
void Animator::Advance(float) {}
}  // namespace platform
