/*
 * Registers named report sections and reads them back through BuildReport, which calls the
 * registered functions and puts their JSON beside its own keys.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/runtime/Report.h"
#include "engine/runtime/ReportSections.h"

namespace ss {
namespace {

TEST(ReportSections, RegisteredSectionsJoinTheFixedKeysAndCanBeReplacedOrRemoved) {
  Scene scene("ReportScene");
  ReportSections::Register("quality", [] { return nlohmann::json{{"shadows", "off"}}; });
  // The same name again replaces the first function, so "hard" wins over "off".
  ReportSections::Register("quality", [] { return nlohmann::json{{"shadows", "hard"}}; });
  ReportSections::Register("ads", [] { return nlohmann::json::array({1, 2}); });

  nlohmann::json report = BuildReport(scene);
  EXPECT_EQ(report["scene"], "ReportScene");
  EXPECT_EQ(report["quality"]["shadows"], "hard");
  EXPECT_EQ(report["ads"], nlohmann::json::array({1, 2}));

  ReportSections::Unregister("ads");
  // Removing an unknown name must do nothing.
  ReportSections::Unregister("never-registered");
  report = BuildReport(scene);
  EXPECT_FALSE(report.contains("ads"));
  EXPECT_TRUE(report.contains("quality"));
  // The registry outlives the test, so the section is taken out again.
  ReportSections::Unregister("quality");
}

}  // namespace
}  // namespace ss
