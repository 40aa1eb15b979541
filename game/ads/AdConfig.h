#pragma once
// The ad-configuration protocol that the ad manager and the house-ad panel both speak.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace ss {

/// The request to the ad-configuration server and the reading of its answer.
namespace ad_config {

/// Path of the configuration script on the ad server.
inline constexpr const char* kPath = "/ZeltaApp/getZeltaAds.php";
/// Largest configuration answer read, in bytes after decompression.
inline constexpr size_t kMaxConfigBytes = 256 * 1024;

/// Starts the form POST of "pkg_name" = the package id to the configured ad server; never blocks.
std::shared_ptr<HttpRequest> Request();
/// Whether a finished request failed before any answer arrived (no connection, name or connect failure,
/// timeout with no reply): the one failure after which built-in values apply.
bool IsNetworkFailure(const HttpRequest& request);
/// Element 0 of "zelta_ads" in the answer of `request`; nullopt with `*error` set for an HTTP error, an
/// oversized or non-JSON answer, no "zelta_ads" array or an empty one.
std::optional<nlohmann::json> FirstEntry(const HttpRequest& request, std::string* error);
/// `answer` as one log line: line breaks, other control characters and backslashes escaped ("\n", "\x1b",
/// "\\"), so that no answer can write a line of its own into the log.
std::string OneLine(std::string_view answer);
/// The text member `name` of `entry`; nullopt with `*error` set when it is missing or not a text.
std::optional<std::string> TextMember(const nlohmann::json& entry, const std::string& name,
                                      std::string* error);

}  // namespace ad_config
}  // namespace ss
