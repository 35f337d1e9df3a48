#include "web/answer.h"

#include "answers/json.h"

Answer ok_answer(const char* type, std::string body, std::string disposition) {
    return Answer{200, type, std::move(body), std::move(disposition), nullptr, "", nullptr, nullptr};
}

Answer error_answer(int status, const std::string& message, const char* parameter) {
    std::string body;
    {
        JsonObject o(body);
        o.text("error", message);
        if (parameter) o.text("parameter", parameter);
    }
    body += '\n';
    return Answer{status, "application/json", std::move(body), "", nullptr, "", nullptr, nullptr};
}

Answer problem_answer(const Problem& problem) {
    return error_answer(400, web_problem_text(problem), web_problem_parameter(problem));
}
