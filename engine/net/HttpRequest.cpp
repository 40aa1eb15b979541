/*
 * Stores a request's outcome, raising the done flag after the other fields.
 */
#include "engine/net/HttpRequest.h"

namespace ss {

void HttpRequest::Finish(long status, std::string body, std::string error) {
  status_ = status;
  error_ = std::move(error);
  body_ = std::move(body);
  done_ = true;
}

}  // namespace ss
