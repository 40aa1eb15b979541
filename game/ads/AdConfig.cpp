/*
 * Builds the configuration request and turns its answer into JSON values or a readable error text.
 * A caller starts Request, waits until it is done, and asks IsNetworkFailure before reading with
 * FirstEntry and then TextMember.
 */
#include "game/ads/AdConfig.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/Config.h"

namespace ss::ad_config {

std::shared_ptr<HttpRequest> Request() {
  const Config& config = Config::Main();
  return HttpClient::Main().PostForm(config.AdServerUrl() + kPath, {{"pkg_name", config.PackageId()}},
                                     HttpOptions{.maxBodyBytes = kMaxConfigBytes});
}

// An HTTP error such as 404 has a non-zero status, so it counts as an answer and not as a network
// failure.
bool IsNetworkFailure(const HttpRequest& request) { return request.Failed() && request.Status() == 0; }

std::optional<nlohmann::json> FirstEntry(const HttpRequest& request, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
    *error = std::move(why);
    return std::nullopt;
  };
  if (request.Failed()) return fail("the ad server's answer failed: " + request.Error());
  nlohmann::json root = nlohmann::json::parse(request.Text(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed input comes back as a discarded value, so this test precedes
  // any member access.
  if (root.is_discarded()) return fail("the ad server's answer is not JSON");
  if (!root.is_object() || !root.contains("zelta_ads") || !root["zelta_ads"].is_array())
    return fail("the ad server's answer has no \"zelta_ads\" array");
  if (root["zelta_ads"].empty()) return fail("the ad server's \"zelta_ads\" array is empty");
  const nlohmann::json& entry = root["zelta_ads"][0];
  if (!entry.is_object()) return fail("element 0 of \"zelta_ads\" is not an object");
  // The result is a copy, because `entry` refers into `root`, which ends with this call.
  return entry;
}

std::optional<std::string> TextMember(const nlohmann::json& entry, const std::string& name,
                                      std::string* error) {
  const auto found = entry.find(name);
  if (found == entry.end() || !found->is_string()) {
    *error = "the ad server's entry has no text \"" + name + "\"";
    return std::nullopt;
  }
  return found->get<std::string>();
}

}  // namespace ss::ad_config
