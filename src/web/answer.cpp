#include "web/answer.h"

#include "tools/output.h"

Answer ok_answer(const char* type, std::string body, std::string disposition) {
    return Answer{200, type, std::move(body), std::move(disposition), nullptr, "", "", ""};
}

Answer error_answer(int status, const std::string& message) {
    std::string body = "{\"error\": ";
    json_string(body, message.c_str());
    body += "}\n";
    return Answer{status, "application/json", std::move(body), "", nullptr, "", "", ""};
}
