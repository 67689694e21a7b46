#pragma once

#include "Platform/Foundation/ModelMapper.h"

#include <QString>

namespace core::models {

// The base of every model mapped from JSON.
//
// A model lists its mapped members once, in a static table returned by
// `fields()` and built with foundation::fields / foundation::field (see ModelMapper.h). The
// models of this app take nearly every property as optional, so a member is
// optional unless its table entry says `.required()`: a required property that
// is missing or null makes the whole model map to nothing. Members that are not
// in the table (app flags such as `hasAdd`, and `statusCode`) are never mapped.
//
//   class ExampleModel : public BaseRecord {
//   public:
//       QString name;
//       static const foundation::FieldTable<ExampleModel> &fields();
//   };
//   // .cpp: static const auto table = foundation::fields<ExampleModel>(
//   //           foundation::field("name", &ExampleModel::name).required());
//
// Map with foundation::mapModel<M>(object) / foundation::mapArray<M>(array); write back with
// foundation::toJson(model).
class BaseRecord {
public:
    // Always ignored by the mapping: stays 0 even when the JSON carries it.
    // Never list it in a model's table.
    qint32 statusCode = 0;

    // True for the properties that the mapping never reads: "statusCode" only.
    [[nodiscard]] static bool propertyIsIgnored(const QString &propertyName);
};

} // namespace core::models
