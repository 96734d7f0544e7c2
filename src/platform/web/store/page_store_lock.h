#pragma once
// The page's store lock: StoreLock over the browser's Web Locks and a BroadcastChannel
// (platform/web/store_lock.js). One a page: the browser's answers reach the one made last.
#include <functional>

#include "platform/core/store_lock.h"

namespace plat::web {

class BrowserLock : public LockPort {
 public:
  void take_if_free() override;
  void take_when_free() override;
  void let_go() override;
  void ask_holder_to_let_go() override;
};

class PageStoreLock {
 public:
  explicit PageStoreLock(StoreLock::Hooks hooks);
  ~PageStoreLock();
  PageStoreLock(const PageStoreLock&) = delete;
  PageStoreLock& operator=(const PageStoreLock&) = delete;

  StoreLock& lock() { return lock_; }
  // After each of the browser's answers: a page that draws only while something moves must look
  // again, as the panel may have to show or go.
  std::function<void()> after_answer;
  // The browser's answers, from the page's exported functions.
  static void taken(bool got);
  static void asked_to_let_go();

 private:
  BrowserLock port_;
  StoreLock lock_;
};

}  // namespace plat::web
