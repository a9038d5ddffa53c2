#include <gtest/gtest.h>

#include <string>

#include "json/reader.h"
#include "json/writer.h"
#include "spring/index_responses.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(AnswersSpring, EmptyProjectWritesAllSevenLists) {
    EXPECT_EQ(text(encode_spring_index_response({})),
              R"({"properties":[],"values":[],"propertyReferences":[],"diagnostics":[],"beans":[],"injections":[],"endpoints":[]})");
    EXPECT_EQ(text(encode_mybatis_index_response({})), R"({"statements":[]})");
}

TEST(AnswersSpring, IndexEntriesWriteNullsNeverOmit) {
    SpringIndexResponse index;
    index.properties = {{.name = "server.port"},
                        {"app.name", "java.lang.String", "d", "x", "/w/Props.java", 3, 4}};
    index.values = {{.key = "server.port", .value = "8080", .path = "/w/application.yml", .line = 2, .column = 3},
                    {.key = "server.port", .value = "9090", .path = "/w/application-dev.yml", .line = 1, .column = 1,
                     .profile = "dev", .overrides_base_value = true, .target_path = "/w/P.java", .target_line = 5,
                     .target_column = 6}};
    index.property_references = {{"app.name", "/w/A.java", 7, 8}};
    index.diagnostics = {{"/w/application.yml", 2, 3, "error", "Value is not a valid integer"}};
    index.beans = {{"b1", "service", "com.x.Service", "/w/Service.java", 4, 1, "component"}};
    index.injections = {{"/w/C.java", 9, 5, "com.x.Service", std::nullopt, {"b1"}}};
    index.endpoints = {{"e1", {}, "/health", "com.x.C", "health", "/w/C.java", 10, 2},
                       {"e2", {"GET", "POST"}, "/items", "com.x.C", "items", "/w/C.java", 12, 2}};
    EXPECT_EQ(text(encode_spring_index_response(index)),
              R"({"properties":[{"name":"server.port","typeName":null,"description":null,"defaultValue":null,)"
              R"("sourcePath":null,"sourceLine":null,"sourceColumn":null},{"name":"app.name","typeName":"java.lang.String",)"
              R"("description":"d","defaultValue":"x","sourcePath":"/w/Props.java","sourceLine":3,"sourceColumn":4}],)"
              R"("values":[{"key":"server.port","value":"8080","path":"/w/application.yml","line":2,"column":3,)"
              R"("profile":null,"overridesBaseValue":false,"targetPath":null,"targetLine":null,"targetColumn":null},)"
              R"({"key":"server.port","value":"9090","path":"/w/application-dev.yml","line":1,"column":1,"profile":"dev",)"
              R"("overridesBaseValue":true,"targetPath":"/w/P.java","targetLine":5,"targetColumn":6}],)"
              R"("propertyReferences":[{"key":"app.name","path":"/w/A.java","line":7,"column":8}],)"
              R"("diagnostics":[{"path":"/w/application.yml","line":2,"column":3,"severity":"error",)"
              R"("message":"Value is not a valid integer"}],"beans":[{"id":"b1","name":"service","typeName":"com.x.Service",)"
              R"("path":"/w/Service.java","line":4,"column":1,"kind":"component"}],"injections":[{"path":"/w/C.java",)"
              R"("line":9,"column":5,"typeName":"com.x.Service","qualifier":null,"beanIds":["b1"]}],)"
              R"("endpoints":[{"id":"e1","httpMethods":[],"route":"/health","controller":"com.x.C","method":"health",)"
              R"("path":"/w/C.java","line":10,"column":2},{"id":"e2","httpMethods":["GET","POST"],"route":"/items",)"
              R"("controller":"com.x.C","method":"items","path":"/w/C.java","line":12,"column":2}]})");
}

TEST(AnswersSpring, MybatisStatementHasThirteenKeys) {
    MybatisStatement statement{"s1", "com.x.Mapper", "find", "select", "/w/Mapper.java", 1, 2, 3, 4,
                               "/w/Mapper.xml", 5, 6, 7};
    json::Value encoded = encode_mybatis_index_response({{statement}});
    EXPECT_EQ(text(encoded),
              R"({"statements":[{"id":"s1","namespace":"com.x.Mapper","statementId":"find","kind":"select",)"
              R"("javaPath":"/w/Mapper.java","javaLine":1,"javaColumn":2,"javaEndLine":3,"javaEndColumn":4,)"
              R"("xmlPath":"/w/Mapper.xml","xmlLine":5,"xmlColumn":6,"xmlEndColumn":7}]})");
    EXPECT_EQ(encoded.find("statements")->as_array()[0].as_object().size(), 13u);
}

}  // namespace
}  // namespace ombly
