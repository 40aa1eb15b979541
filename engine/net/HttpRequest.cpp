/*
 * Stores a finished request's outcome, copying the body into text before moving it.
 */
#include "engine/net/HttpRequest.h"

namespace ss {

void HttpRequest::Finish(long status, std::vector<uint8_t> body, std::string error) {
  status_ = status;
  error_ = std::move(error);
  text_.assign(body.begin(), body.end());
  bytes_ = std::move(body);
  done_ = true;
}

}  // namespace ss
