#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "core/settings/PasswordMigration.h"
#include "core/settings/SecretStore.h"

// Starts one keyring request and runs the event loop until it answers (bounded: a request
// that never answers fails the test). The answer must come later, never from inside the call.
inline TSecretResult Await(const std::function<void(TSecretStore::TCallback)>& request,
                           int timeoutMs = 20000) {
  std::optional<TSecretResult> answer;
  bool returned = false;
  QEventLoop loop;
  request([&](const TSecretResult& result) {
    EXPECT_TRUE(returned) << "answered from inside the request";
    answer = result;
    loop.quit();
  });
  returned = true;
  if (!answer) {
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!answer) {
    ADD_FAILURE() << "the keyring request did not answer within " << timeoutMs << " ms";
    return {};
  }
  return *answer;
}

// Moves the passwords of `sites` into the keyring and runs the event loop until the move
// answers (bounded).
inline std::optional<TPasswordMigration::TResult> AwaitMigration(
    RegistryStore& store, std::vector<TPasswordMigration::TSiteAt> sites, int timeoutMs = 30000) {
  TPasswordMigration migration(store);
  std::optional<TPasswordMigration::TResult> answer;
  QEventLoop loop;
  migration.Run(std::move(sites), [&](const TPasswordMigration::TResult& result) {
    answer = result;
    loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  if (!answer) loop.exec();
  if (!answer)
    ADD_FAILURE() << "the move of the passwords did not answer within " << timeoutMs << " ms";
  return answer;
}

inline const char* OutcomeName(TSecretResult::TOutcome outcome) {
  switch (outcome) {
    case TSecretResult::TOutcome::Ok:
      return "Ok";
    case TSecretResult::TOutcome::NotFound:
      return "NotFound";
    case TSecretResult::TOutcome::Unavailable:
      return "Unavailable";
    case TSecretResult::TOutcome::Denied:
      return "Denied";
    case TSecretResult::TOutcome::Failed:
      return "Failed";
  }
  return "?";
}

inline void PrintTo(TSecretResult::TOutcome outcome, std::ostream* out) {
  *out << OutcomeName(outcome);
}
