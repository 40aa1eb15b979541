/*
 * Builds the configuration request and reduces its answer to one JSON entry or a sentence saying
 * why there is none. Callers wait for the request, test IsNetworkFailure, then pass it to
 * FirstEntry and read members with TextMember.
 */
#include "game/ads/AdConfig.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/Config.h"

namespace ss::ad_config {

std::shared_ptr<HttpRequest> Request() {
  const Config& config = Config::Main();
  return HttpClient::Main().PostForm(config.Get(Config::Key::AdServerUrl) + kPath,
                                     {{"pkg_name", config.Get(Config::Key::PackageId)}},
                                     HttpOptions{.maxBodyBytes = kMaxConfigBytes});
}

// A failure that carries a status, such as 404, gives false here and is reported by FirstEntry
// instead.
bool IsNetworkFailure(const HttpRequest& request) { return request.Failed() && request.Status() == 0; }

std::optional<nlohmann::json> FirstEntry(const HttpRequest& request, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
    *error = std::move(why);
    return std::nullopt;
  };
  if (request.Failed()) return fail("the ad server's answer failed: " + request.Error());
  nlohmann::json root = nlohmann::json::parse(request.Text(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return fail("the ad server's answer is not JSON");
  // The type test must come first: operator[] with a key throws on a value that is neither an
  // object nor null.
  if (!root.is_object() || !root.contains("zelta_ads") || !root["zelta_ads"].is_array())
    return fail("the ad server's answer has no \"zelta_ads\" array");
  if (root["zelta_ads"].empty()) return fail("the ad server's \"zelta_ads\" array is empty");
  const nlohmann::json& entry = root["zelta_ads"][0];
  if (!entry.is_object()) return fail("element 0 of \"zelta_ads\" is not an object");
  return entry;
}

std::string OneLine(std::string_view answer) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line;
  line.reserve(answer.size());
  for (char c : answer) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the < 0x20 test;
    // the cast lets them through unescaped.
    const auto byte = static_cast<unsigned char>(c);
    // Doubling backslashes keeps a backslash followed by n in the answer distinct from an escaped
    // line break.
    if (c == '\\') {
      line += "\\\\";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      line += "\\x";
      // High digit first: byte 0x07 gives '0' then '7'.
      line += kHex[byte >> 4];
      line += kHex[byte & 0xf];
    } else {
      line += c;
    }
  }
  return line;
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
