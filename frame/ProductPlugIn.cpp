// The single place that names the product's plug-in class: the framework adapter asks this
// factory for its plug-in and stays independent of the product.
#include "engine/StereoDelayTQSock.h"
#include "frame/SockPluginFactory.h"

CPlugIn* CSockPluginFactory::getSockPlugIn() { return new StereoDelayTQSock(); }
