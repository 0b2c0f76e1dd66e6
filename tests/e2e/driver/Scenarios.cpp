// The scenarios by name, as the tier's table calls them.
#include "Scenarios.h"

#include <functional>
#include <map>

// Looks up a scenario by name and runs it against a fresh Session; false only when the name is not
// in the table.
bool RunScenario(const Options& options, Checks& checks) {
  // A function-local static table, built on the first call, that maps each name to the function
  // driving one scenario.
  static const std::map<std::string, std::function<void(Session&)>> scenarios = {
      {"layout", ScenarioLayout},
      {"link", ScenarioLink},
      {"keys-ignored", ScenarioKeysIgnored},
      {"close", ScenarioClose},
      {"agent", ScenarioAgent},
      {"maximised", ScenarioMaximised},
      {"minimised", ScenarioMinimised},
      {"error-box", ScenarioErrorBox},
      {"startup-error", ScenarioStartupError},
      {"smoke", ScenarioSmoke},
      {"copy", ScenarioCopy},
      {"screen-reader", ScenarioScreenReader},
      {"keyboard", ScenarioKeyboard},
      {"follow", ScenarioFollow},
      {"follow-behind", ScenarioFollowBehind},
      {"follow-locked", ScenarioFollowLocked},
  };
  const auto found = scenarios.find(options.scenario);
  if (found == scenarios.end()) {
    checks.Fail("unknown scenario " + options.scenario);
    return false;
  }
  // The session is built only for a known name, so an unknown one skips its font measurement; the
  // scenario records its own failures, and true means only that it ran.
  Session session(options, checks);
  found->second(session);
  return true;
}
